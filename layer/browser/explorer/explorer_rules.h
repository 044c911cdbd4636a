// The window-free rules of the explorer folder tree, the explorer file list
// and the favourites: the size text, the ranks and comparisons of the list's
// sort, the extension and path tests (multibyte aware, so a trail byte 0x5C
// is never taken for a backslash), and the names of favourite links and new
// favourite folders. Tested natively.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace krbrowser {

// Shell attribute bits the rules look at (the shell's own values).
constexpr uint32_t kShellCanCopy = 0x1;
constexpr uint32_t kShellCanMove = 0x2;
constexpr uint32_t kShellCanLink = 0x4;
constexpr uint32_t kShellCanRename = 0x10;
constexpr uint32_t kShellCanDelete = 0x20;
constexpr uint32_t kShellHasPropSheet = 0x40;
constexpr uint32_t kShellFolder = 0x20000000;

// Paths and names are kept in 260-byte buffers: at most 259 characters.
constexpr size_t kExplorerPathSize = 260;

// File list ------------------------------------------------------------------

// The size column: "%dKB" with the size in kilobytes rounded up; empty for a
// folder or an item whose size is unknown.
std::string ExplorerSizeText(bool folder, bool known, uint64_t size);

// The rank that orders items before any column: folders -10; capabilities
// (copy, move, link, rename, delete, property sheet) exactly link and
// property sheet -30, all six 0, anything else -20.
int ExplorerRank(uint32_t attributes);

// The result of comparing items a and b: a non-zero rank difference decides
// in either direction; otherwise the column result, then the tie-break, both
// negated when sorting descending.
int ExplorerCompare(int rank_a, int rank_b, int column_result, int tie_break, bool descending);

// Column results: sizes small to large, last write times newest first; 0
// unless both items have find data.
int ExplorerCompareSizes(bool known_a, uint64_t a, bool known_b, uint64_t b);
int ExplorerCompareTimes(bool known_a, int64_t a, bool known_b, int64_t b);

// A shell comparison result: its low 16 bits as a signed number.
int ExplorerShellOrder(long result);

// The direction a click gives a column: 2 after 1, 1 otherwise.
int ExplorerNextDirection(int direction);

// Names and paths ------------------------------------------------------------

// Whether a name ends with a text, compared without case (ASCII letters of
// single-byte characters only); an empty text matches every name.
bool ExplorerEndsWith(const char* name, const char* tail);

// The tree's text of a listed file: its display name up to its last ".".
std::string ExplorerFileTitle(const char* display_name);

// Appends "." and the extension to a name that does not end with it (without
// case); returns the new length, 0 for a blank name (left unchanged). The
// buffer holds `size` bytes; a name that would not fit is left unchanged and
// its length returned.
int ExplorerAddExtension(const char* extension, char* name, size_t size);

// Whether a path ends with a backslash that is not the trail byte of a
// double-byte character, and the path with such a backslash added.
bool ExplorerEndsWithBackslash(const std::string& path);
std::string ExplorerWithBackslash(const std::string& path);
// The path without its trailing backslashes (a drive root keeps its own).
std::string ExplorerWithoutBackslash(const std::string& path);

// The tree's path tests. `item` is an item's file system path (or, in the
// network search, its display name); `path` is the path sought.
// Same: both with a trailing backslash, equal without case.
bool ExplorerSamePath(const std::string& item, const std::string& path);
// Descend: `path` begins with `item` (without case, over the item's length);
// when `item` does not begin with a backslash, a leading double backslash of
// `path` is skipped first.
bool ExplorerPathBegins(const std::string& path, const std::string& item);

// The folder part of a file path, with its trailing backslash; empty when it
// has no backslash.
std::string ExplorerFolderOf(const std::string& path);

// Favourites -----------------------------------------------------------------

// Link files carry this extension (without the dot).
constexpr const char* kFavoriteExtension = "ulk";

// The root folder: the setting when it was read, else the user data folder
// plus "favorites"; without trailing backslash. Empty when neither is there.
std::string FavoriteRootFrom(bool have_setting, const std::string& setting,
                             const std::string& user_data);

// Whether a path fits a 260-byte buffer with room to spare: at most 258
// characters. Longer root, folder and link paths are refused.
bool FavoritePathFits(const std::string& path);

// The path of a link: folder, backslash, name, ".ulk"; empty when the folder
// or the name is blank or the path does not fit. The name is already a safe
// file name.
std::string FavoriteLinkPath(const std::string& folder, const std::string& name);

// The proposed name of a new link: the catalog item title, followed by "(",
// the model name and ")" when the model name is not blank; at most 299 bytes,
// never ending inside a double-byte character.
std::string FavoriteProposedName(const std::string& title, const std::string& model);

// The section text of a link file (each line "KEY=value", lines ended by
// NUL, the list by a second NUL) with the values cut to their limits.
std::string FavoriteLinkSection(const std::string& folder_name, const std::string& parts_name,
                                const std::string& parts_id);

// Whether a link's parts-ID string names another part than `current`
// (compared without case and without trailing blanks and tabs, which the
// profile functions drop); false when either is blank.
bool FavoriteLinkIsOther(const std::string& link_id, const std::string& current);

// The path of a new folder inside `folder` (which ends with a backslash):
// folder plus `first` while that is free, else folder plus `numbered`
// formatted with the folder and a counter 1, 2, ... (`numbered` takes "%s"
// then "%d"). Empty when no free name fits 259 characters.
std::string FavoriteNewFolderPath(const std::string& folder, const std::string& first,
                                  const std::string& numbered,
                                  const std::function<bool(const std::string&)>& exists);

// The new path of a relabelled item: the label is made a safe file name (no
// backslash, slash or dot can move it out of `folder`), a file gets the
// extension; empty for a blank label or a path that does not fit.
std::string FavoriteRenamePath(const std::string& folder, const std::string& label, bool folder_item,
                               const char* extension);

}  // namespace krbrowser
