#pragma once

#include <optional>
#include <string>

// The per-user folder for an application's stored files, made if it is missing:
// $XDG_DATA_HOME/org/app/, or $HOME/.local/share/org/app/ without it (org left out when
// empty), ending in '/'. Nothing, with the reason, when neither variable is set or a folder
// cannot be made.
std::optional<std::string> UserDataFolder(const std::string& org, const std::string& app,
                                          std::string* error);
