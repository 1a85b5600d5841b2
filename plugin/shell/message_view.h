// The hidden message window that opens downloaded files after the handler
// that finished the download has returned.
#pragma once

namespace tarnwick {

class CMessageView {
 public:
  CMessageView() = default;
  ~CMessageView() = default;
};

}  // namespace tarnwick
