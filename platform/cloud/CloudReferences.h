#pragma once

#include <string>

// A collection of the document database, by name; making one sends nothing.
struct CollectionReference {
    // The collection's name ("Adds").
    std::string name;
};

// An object of the file storage, by its path from the storage's root; making one sends nothing.
struct StorageReference {
    // The object's path ("image.png").
    std::string path;
    // The path as the log shows it, from the root ("/image.png").
    std::string FullPath() const { return "/" + path; }
};
