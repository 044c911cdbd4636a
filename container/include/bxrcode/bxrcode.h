/* Section container of the data files (bxrcode): named, compressed sections
 * in one file, their header fields, and a line reader over a section or a
 * plain text file. Paths and names are multibyte strings of the process's
 * code page. Results are 1 for success and 0 for failure unless stated. */
#ifndef BXRCODE_H
#define BXRCODE_H

#include <errno.h>
#include <stdio.h>

#if defined(_WIN32)
#define BXR_CDECL __cdecl
#else
#define BXR_CDECL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Section names fit a 56-byte field with their zero byte: 1 to 55 bytes. */
#define BXR_SECTION_NAME_SIZE 56
/* The title of the header holds at most 179 characters. */
#define BXR_TITLE_MAX 179

/* Section iterator handed out by bxrgetfirstsectionname. */
typedef struct bxrsectioniter bxrsectioniter;

/* Output function of the streaming operations: receives the caller's context
 * unchanged and one piece of the stream (the pieces, joined in call order,
 * form the stream; a piece may have 0 bytes). Returns nonzero when the piece
 * was taken; 0 stops the stream and the streaming call returns 0. */
typedef int(BXR_CDECL* BxrDataOutFunc)(void* context, const void* data, int size);

/* mode 1: adds the source file as a new section (the container is created
 * when missing; an existing file that is no container is refused). mode 0:
 * appends the source file's bytes unchanged to the target file. */
int BXR_CDECL WriteBxrCpmpressFile(int mode, const char* source, const char* container,
                                   const char* section);
/* Deletes every section of that name, then writes as WriteBxrCpmpressFile. */
int BXR_CDECL ReWriteBxrCpmpressFile(int mode, const char* source, const char* container,
                                     const char* section);
/* Rewrites the container without the sections of that name (through a
 * temporary file renamed over it); 1 also when no section had the name. */
int BXR_CDECL bxrDelSectionFromCompressFile(const char* container, const char* section);
/* Writes the section's expanded bytes to a new file (a plain file: a copy). */
int BXR_CDECL WriteBxrexpandedFile(const char* container, const char* output,
                                   const char* section);
/* 1-based position of the first entry of that name in its directory block;
 * -1 when absent or unreadable. */
int BXR_CDECL bxrsearchsection(const char* container, const char* section);

/* Section listing: the name buffers hold at least 56 bytes. The first call
 * returns the iterator and stores the next index (null and -1 when there is
 * no section); each next call returns the following index, -1 at the end. The
 * iterator is released with bxrclosecompressfile in every case. */
bxrsectioniter* BXR_CDECL bxrgetfirstsectionname(const char* container, char* name,
                                                 int* next_index);
int BXR_CDECL bxrgetnextsectionname(bxrsectioniter* iter, char* name, int index);
void BXR_CDECL bxrclosecompressfile(bxrsectioniter* iter);

/* Header fields. Getters return 0 when the file is no container. */
int BXR_CDECL bxrGetComPressFileTitle(const char* container, char* buffer, int size);
int BXR_CDECL bxrSetComPressFileTitle(const char* container, const char* title);
int BXR_CDECL bxrGetComPressFileID(const char* container);
int BXR_CDECL bxrGetComPressFileUpdateID(const char* container);
int BXR_CDECL bxrGetComPressFileAttr(const char* container);
int BXR_CDECL bxrGetComPressFileVerNo(const char* container);
int BXR_CDECL bxrSetComPressFileID(const char* container, int value);
int BXR_CDECL bxrSetComPressFileUpdateID(const char* container, int value);
int BXR_CDECL bxrSetComPressFileAttr(const char* container, int value);
int BXR_CDECL bxrSetComPressFileVerNo(const char* container, int value);

/* Streams a new container holding the section and a DATA_ATTR section. */
int BXR_CDECL WriteBxrDataDrawToFunc(const char* container, const char* section,
                                     BxrDataOutFunc out, void* context);
/* Streams a new container holding the sections base0 .. base7 that exist. */
int BXR_CDECL WriteBxrdataALLDrawToFunc(const char* container, const char* base,
                                        BxrDataOutFunc out, void* context);

/* Line reader. The first call passes a null handle; each later call passes
 * the handle returned by the previous one. The buffer is cleared on every
 * call and holds the line read (container: without its line end; plain file:
 * as read, LF kept). A null result ends the reading (the file is closed by
 * then) but may still have delivered a last line. After a null result errno
 * tells why:
 *   0                 the end of the section or file (normal end);
 *   BXR_LINE_TOO_LONG the line did not fit the buffer (size - 1 bytes); the
 *                     buffer holds its first size - 1 bytes;
 *   any other value   a failure (missing argument, file or section, or a
 *                     corrupt section).
 * errno is the C runtime's per-thread value, shared by every module of the
 * process that uses the same runtime. */
#define BXR_LINE_TOO_LONG ERANGE
FILE* BXR_CDECL bxrdatafilereadline(const char* path, FILE* handle, const char* section,
                                    char* buffer, int size);
/* Ends a reading before its end; 0 on success. */
int BXR_CDECL bxrdatafileclose(FILE* handle);

#ifdef __cplusplus
}
#endif

#endif /* BXRCODE_H */
