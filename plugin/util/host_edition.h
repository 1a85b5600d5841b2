// Which host and which Windows the module runs in.
#pragma once

namespace tarnwick {

inline constexpr char kEditorTitle[] = "Varnex TalvoPDF";

// True when the host's title is that of the editor edition.
bool IsEditorEdition();

// True when the Windows major version is 6 or more; asked once per process.
bool IsVistaOrLater();

}  // namespace tarnwick
