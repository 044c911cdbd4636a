// What the settings store needs of the platform: a registry with two roots and
// profile (ini) files. The Windows layer gives the real registry and profile
// functions; tests of the settings logic can give an in-memory store instead.
#pragma once

#include <cstdint>
#include <string>

namespace krlayer {

// Registry roots, numbered as the platform's predefined keys.
using RegRoot = uintptr_t;
constexpr RegRoot kRootCurrentUser = 0x80000001u;
constexpr RegRoot kRootLocalMachine = 0x80000002u;

// Value kinds, numbered as the platform's value types.
constexpr uint32_t kRegString = 1;
constexpr uint32_t kRegBinary = 3;

enum class RegRead { Ok, Missing, TooLarge };

class Registry {
 public:
  virtual ~Registry() = default;
  // Reads value `name` of key `path` below `root` into buf (at most size
  // bytes); on Ok *got holds the bytes read and *kind the value's kind.
  virtual RegRead Read(RegRoot root, const std::string& path, const char* name, void* buf,
                       uint32_t size, uint32_t* got, uint32_t* kind) = 0;
  // Creates or opens the key for writing and sets the value.
  virtual bool Write(RegRoot root, const std::string& path, const char* name, uint32_t kind,
                     const void* data, uint32_t size) = 0;
  // True when the key opens for reading.
  virtual bool KeyExists(RegRoot root, const std::string& path) = 0;
  // True when the key can be created or opened with write access.
  virtual bool CreateKey(RegRoot root, const std::string& path) = 0;
  // Removes a key with everything below it (used to clean up after tests).
  virtual bool DeleteTree(RegRoot root, const std::string& path) = 0;
};

class Profile {
 public:
  virtual ~Profile() = default;
  // The value of a key (empty default) copied into buf, at most size - 1
  // characters; returns the characters copied.
  virtual int GetString(const char* section, const char* key, char* buf, int size,
                        const std::string& file) = 0;
  virtual bool WriteString(const char* section, const char* key, const char* text,
                           const std::string& file) = 0;
  // The "key=value" entries of a section, each ended by a zero, the list ended
  // by a second zero; returns the characters copied without the last zero.
  virtual int GetSection(const char* section, char* buf, int size, const std::string& file) = 0;
  // Replaces a whole section by the entries of a list in the GetSection form
  // ("key=value" entries, each ended by a zero, the list by a second zero).
  virtual bool WriteSection(const char* section, const char* entries, const std::string& file) = 0;
};

// Folders and names of the platform.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // The full, normalised form of a path.
  virtual std::string FullPath(const std::string& path) = 0;
  virtual bool FolderExists(const std::string& path) = 0;
  // Creates one folder; true when it exists afterwards.
  virtual bool MakeFolder(const std::string& path) = 0;
  // The user's roaming application-data folder, without a trailing backslash;
  // empty when unknown.
  virtual std::string AppDataFolder() = 0;
};

// The platform's own registry (Windows only).
Registry* PlatformRegistry();

}  // namespace krlayer
