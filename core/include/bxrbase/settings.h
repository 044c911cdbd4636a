// Process-wide settings and the database location.
#pragma once

#include <cstdint>

struct BxrDatFileRequest;

extern "C" {

// The host's data-file callback; its result is not used.
typedef int (*BxrGetDatFileNameByCatIDFunc)(BxrDatFileRequest* request);

// Each returns the value held before the call and stores *value when the
// pointer is not null.
int BxrgAppType(int* value);
int BxrgAppCode(int* value);
int BxrgPartsAccessRight(int* value);
int BxrgEditRight(int* value);
int BxrgOutDataRight(int* value);

// Null text: the key's length. length > 0: copies the key into text (at
// most length - 1 bytes). length 0: sets the key from text (at most 255
// bytes; a blank text clears it).
int BxrgSectionExKey(char* text, int length);

// Return the value held before the call; get flag 0 also stores the value.
int bxrSysCurrentDrawView(int get, int value);
int bxrSysCurrentDataIndex(int get, int value);

// Setters copy at most 1023 bytes and return the stored length (0 for null).
int bxrSetDataBasePath(const char* path);
int bxrSetDefaultDataBasePath(const char* path);
int bxrSetDataBaseCatfileName(const char* name);
// Getters copy into a buffer of at least 1024 bytes and return the length.
int bxrGetDataBasePath(char* buffer);
int bxrGetDefaultDataBasePath(char* buffer);
int bxrGetDataBaseCatfileName(char* buffer);
int bxrSetDataBaseStatus(int status);
int bxrGetDataBaseStatus(void);

void bxrSetGetDatFileNameByCatIDFunc(BxrGetDatFileNameByCatIDFunc callback);

int64_t krmakei64(int32_t low, int32_t high);
int32_t krlo64(int64_t value);
int32_t krhi64(int64_t value);

}  // extern "C"
