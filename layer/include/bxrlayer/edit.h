// Online editing of parts data sections and catalog items.
#pragma once

extern "C" {

// The functions here use only int, char and void* types, so the header needs no includes.
int bxrIsEditEnabled(int from_parent);

// The owner is untyped, which keeps window types out of this header.
int bxrOnLineEdit_DelDataSection(void* owner, const char* data_file, const char* section);
int bxrOnLineEdit_EditDataSection(void* owner, const char* data_file, const char* old_name,
                                  const char* new_name, int edit_mode);
int bxrOnLineEdit_ImportDataSection(void* owner, const char* data_file, const char* upload_name);
// The caller passes the data file, the section, the upload name and the title as separate strings.
int bxrOnLineEdit_SaveDataSection(void* owner, const char* data_file, const char* section,
                                  const char* upload_name, const char* title, int file_id,
                                  int check);
int bxrOnlineEdit_WriteCatItemAttr(void* owner, int cat_id, int attr, int attr3d);
int bxrOnlineEdit_WriteCatItemURL(void* owner, int cat_id, const char* url, int count);

int bxrWriteOnLineDataFile(const char* upload_name, const char* path);

}  // extern "C"
