// PNG pictures of windows as they appear, for people reading a run and
// for tests: every dialog by its template id ("1009.png", again
// "1009-2.png") with its control geometry beside it ("1009.json"), and as
// it was when it ended ("1009-end.png"); every message box as
// "message-N.png", the credential prompt as "credentials-N.png", each
// with its widgets' notes; the main window as "window-N-WHAT.png".
#pragma once

#include <QImage>
#include <map>
#include <string>

namespace platform::dialogs::qt {

class Screenshots {
 public:
  // Writes into `folder` (created when missing); an empty folder writes nothing.
  explicit Screenshots(std::string folder);

  bool enabled() const { return !folder_.empty(); }

  // Writes `image` as NAME.png, or NAME-2.png and so on for a name seen
  // before, and `json` (when not empty) beside it. Returns the file name
  // without extension, empty when nothing was written.
  std::string Write(const std::string& name, const QImage& image, const std::string& json = {});

  // The next number of a kind that counts ("message", "window").
  int Next(const std::string& kind) { return ++counters_[kind]; }

 private:
  std::string folder_;
  std::map<std::string, int> seen_;
  std::map<std::string, int> counters_;
};

}  // namespace platform::dialogs::qt
