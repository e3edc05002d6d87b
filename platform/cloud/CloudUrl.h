#pragma once

#include <string>

// Building request addresses from a base address and path pieces.
namespace CloudUrl {

// A piece of a path with everything but unreserved characters percent-encoded.
std::string Escape(const std::string& piece);
// The base without its trailing slashes, then "/" and the already escaped path.
std::string Join(const std::string& base, const std::string& path);

}  // namespace CloudUrl
