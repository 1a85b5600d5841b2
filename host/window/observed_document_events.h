// The host's document events, passed on to the plug-ins' records and then
// told to the main window, which shows the new state and pictures itself.
#pragma once

#include <functional>
#include <string>

#include "platform/host/document_model.h"

namespace varnex::window {

class ObservedDocumentEvents final : public platform::host::DocumentEvents {
 public:
  using Observer = std::function<void(const char* event)>;
  ObservedDocumentEvents(platform::host::DocumentEvents& inner, Observer observer)
      : inner_(inner), observer_(std::move(observer)) {}

  void Opened(platform::host::Document& document) override {
    inner_.Opened(document);
    observer_("opened");
  }
  bool BeforeSave(platform::host::Document& document) override {
    const bool allowed = inner_.BeforeSave(document);
    observer_("before-save");
    return allowed;
  }
  void Saved(platform::host::Document& document, std::int32_t flag) override {
    inner_.Saved(document, flag);
    observer_("saved");
  }
  void BeforeClose(platform::host::Document& document) override {
    inner_.BeforeClose(document);
    observer_("before-close");
  }
  void FileClosed(const std::filesystem::path& path) override {
    inner_.FileClosed(path);
    observer_("closed");
  }
  void WillReload(platform::host::Document& document) override {
    inner_.WillReload(document);
    observer_("will-reload");
  }

 private:
  platform::host::DocumentEvents& inner_;
  Observer observer_;
};

}  // namespace varnex::window
