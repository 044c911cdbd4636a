// Online edits of the service's catalogs and data files: the edit right, the
// edit requests and their replies, and the multipart body of a data file
// upload.
#pragma once

#include <cstddef>
#include <string>

#include "bxrbase/catalog_records.h"
#include "bxrlayer/edit.h"

namespace krlayer {

constexpr int kMaxEditParams = 1023;  // parameter text of an edit request

// What an edit reply said.
struct EditReply {
  bool has_reval = false;
  int reval = 0;
  bool has_acckey = false;
  std::string acckey;  // at most 1023 characters
  std::string errmsg;  // at most 1023 characters
};
// Reads the "key=value;" pairs of an edit reply; with a record, fills the
// fields whose keys are present (title at most 179 characters).
void ParseEditReply(const char* payload, size_t count, EditReply* out, CatInfo* record);

// Forgets the access key, as in a fresh process (the key outlives logouts).
void ClearAccessKey();

// The parts of an upload: `head` is parts 1 to 3, `tail` part 5 and
// `header` the request header; the boundary occurs in none of the data.
struct UploadBody {
  std::string boundary;
  std::string header;
  std::string head;
  std::string tail;
};
// Whether an upload name can stand in the part's header as it is: a quote,
// CR or LF would end it early (and a null or too long name never fits).
bool UploadNameFits(const char* upload_name);
// The boundary is "----KestrelDataUpLoader", lengthened when that text occurs
// in the user ID, the upload name or the file bytes. The upload name is
// written as it is; false for a name that does not fit.
bool MakeUploadBody(const std::string& user_id, const char* upload_name, const char* data,
                    size_t size, UploadBody* out);

}  // namespace krlayer

extern "C" {
int bxrOnLineEdit_CheckEditRight(void* owner, int show_messages, int from_parent);
int bxrOnLineEdit_GetAccessKey(char* buf, int size);
int bxrParseOnLineCatRecord(const char* payload, int count, CatInfo* record);

int bxrMakeEditRequest_DelSection(char* buf, int size, const char* data_file, const char* section);
int bxrMakeEditRequest_EditSection(char* buf, int size, const char* data_file, const char* old_name,
                                   const char* new_name, int edit_mode);
int bxrMakeEditRequest_ImportSection(char* buf, int size, const char* data_file,
                                     const char* upload_name);
int bxrMakeEditRequest_SaveSection(char* buf, int size, const char* data_file, const char* section,
                                   const char* upload_name, int file_id, const char* title,
                                   int check);
int bxrMakeEditRequest_WriteCatInfoAttr(char* buf, int size, int cat_id, int attr, int attr3d);
int bxrMakeEditRequest_WriteCatInfoURL(char* buf, int size, int cat_id, const char* url, int count);
int bxrMakeEditRequest_WriteCatInfoTitle(char* buf, int size, int cat_id, const char* title,
                                         int attr);
int bxrMakeEditRequest_MoveCatInfo(char* buf, int size, int cat_id, int next_id, int move_flag);
int bxrMakeEditRequest_DelCatInfo(char* buf, int size, int cat_id);
int bxrMakeEditRequest_AddCatInfo(char* buf, int size, int cat_id, const char* title, int attr,
                                  int subdir_cat_id, int add_mode);
int bxrMakeEditRequest_PasteCatInfoCut(char* buf, int size, int source_id, int target_id,
                                       int old_parent_id, int paste_mode);
int bxrMakeEditRequest_PasteCatInfoCopy(char* buf, int size, int source_id, int target_id,
                                        int paste_mode);
int bxrMakeEditRequest_ClearData(char* buf, int size, int cat_id);

int bxrOnLineEdit_Send(void* owner, const char* request, CatInfo* record, int from_parent);

int bxrOnlineEdit_WriteCatItemTitle(void* owner, int cat_id, const char* title, int attr);
int bxrOnlineEdit_MoveCatItem(void* owner, int cat_id, int next_id, int move_flag);
int bxrOnlineEdit_DelCatItem(void* owner, int cat_id);
int bxrOnlineEdit_PasteCatItemCut(void* owner, int source_id, int target_id, int old_parent_id,
                                  int paste_mode);
int bxrOnlineEdit_PasteCatItemCopy(void* owner, int source_id, int target_id, int paste_mode);
int bxrOnlineEdit_ClearCatItemData(void* owner, int cat_id);
int bxrOnlineEdit_AddCatItem(void* owner, int cat_id, const char* title, int attr,
                             int subdir_cat_id, int add_mode, CatInfo* record);

}
