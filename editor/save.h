// The saves of the editor library: a section text stored locally (through a
// temporary file beside the data file and the section container) or online
// (uploaded and stored by the service), the empty parts data of a new data
// file, and the three save exports that the catalog browser calls.
#pragma once

#include <cstdint>
#include <string>

#include "bxrbase/data_records.h"
#include "save_host.h"

namespace kredit {

// The section that holds the parts data.
constexpr char kDataSection[] = "BXRDATA";

// Writes a text to a file, replacing it.
enum class FileWrite { Written, OpenFailed, WriteFailed };
FileWrite WriteTextFile(const std::string& path, const std::string& text);

struct SectionSave {
  std::string dataFile;
  std::string section;
  std::string title;        // the catalog title
  bool setFileID = false;   // local: a container ID of 0 takes the selected catalog ID
  int onlineFileID = 0;     // online: the file ID of the store request
};

// Stores the text as the section: locally the container's update ID rises by
// 1 and its title becomes the catalog title; online the service is asked to
// store the uploaded text. False on any failure (a temporary file that was
// written but not stored stays beside the data file).
bool SaveSectionText(SaveHost& host, const SectionSave& save, const std::string& text);

// Creates section BXRDATA with the empty parts data text: online through the
// service (the answer of the store request), locally only when the file has
// no such section yet (1 when it was stored and the update ID raised).
int CreateEmptyDataSection(SaveHost& host, const std::string& data_file);

// The three exports on the given data context (see bxredit.def).
int SavePrgEleFile(SaveHost& host, bxrcurrentdb* db, const char* data_file, int row, int view,
                   int parts_id, int new_part, uint64_t draw_id, char* name, int* error);
int ReSaveDataFile(SaveHost& host, bxrcurrentdb* db, const char* data_file, int row,
                   const char* view_list, const char* parts_text, int parts_id,
                   const char* section, const char* section_3d, int append);
int Save3DDataFile(SaveHost& host, bxrcurrentdb* db, const char* data_file, const char* file_3d,
                   const char* suffix, int row, int new_part, int parts_id, char* name, int* error);

// Size of the callers' name buffers; a name must leave room for its zero.
constexpr size_t kNameBufferSize = 56;

}  // namespace kredit
