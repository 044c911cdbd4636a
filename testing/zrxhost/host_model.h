// The stand-in host's in-memory drawing: every object of the database in one
// table by id, with what each class of object holds.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "zrxhost.h"

struct ZcDbObject {
  ZcDbObjectId id = 0;  // 0 until the object joins the database
  int cls = kClassNone;
  bool erased = false;
  int readers = 0;
  bool writer = false;
  std::vector<ZcDbObjectId> reactors;
  // Extended data: the items of each application in registration order.
  std::vector<std::pair<std::u16string, std::vector<ZcResBuf>>> xdata;
  // Entities.
  int color = 256;
  ZcDbObjectId linetype = 0;
  double linetype_scale = 1.0;
  int line_weight = -1;
  ZcDbObjectId layer = 0;
  struct Link {
    std::u16string name, description, sub_location;
  };
  std::vector<Link> links;
  double p1[3] = {0, 0, 0};  // start, position or centre
  double p2[3] = {0, 0, 0};  // end point or major axis
  double normal[3] = {0, 0, 1};
  double radius = 0, ratio = 0, start = 0, end = 0;
  // Dictionaries, symbol tables and block records: entries in order.
  std::vector<std::pair<std::u16string, ZcDbObjectId>> entries;
  std::vector<ZcDbObjectId> members;  // group members, model space entities
  std::u16string name;                // symbol table records
  std::u16string description;         // groups, line types
  std::vector<ZcResBuf> items;        // Xrecords (texts owned by `texts`)
  bool highlighted = false;
  // Texts and leaders.
  std::u16string contents;
  double height = 0;
  std::vector<std::vector<double>> vertices;
  ZcDbObjectId dim_style = 0, annotation = 0;
  bool evaluated = false;
  std::vector<std::unique_ptr<std::u16string>> texts;
};

struct ZcDbDatabase {
  std::map<ZcDbObjectId, std::unique_ptr<ZcDbObject>> objects;
  ZcDbObjectId next_id = 0x100;
  ZcDbObjectId block_table = 0, model_space = 0, layer_table = 0, linetype_table = 0,
               regapp_table = 0, named_objects = 0, group_dict = 0, dimstyle_table = 0;
  int current_color = 256;
  ZcDbObjectId current_linetype = 0;
  int current_line_weight = -1;
  ZcDbObjectId current_layer = 0;
};

namespace zrxhost {

ZcDbDatabase* Database();
ZcDbObject* Lookup(ZcDbObjectId id);
// Adds an object made outside the database; returns its new id.
ZcDbObjectId Adopt(ZcDbObject* obj);
std::u16string Upper(const std::u16string& text);
// A caller's text (null reads as empty).
inline std::u16string u16(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }
// Copies the items of a list up to `stop` (exclusive), their texts into
// copies the object owns.
void StoreItems(ZcDbObject* owner, std::vector<ZcResBuf>* items, const ZcResBuf* list,
                const ZcResBuf* stop = nullptr);
ZcResBuf* CopyItems(const std::vector<ZcResBuf>& items);
void NewDrawing();
void ResetInput();
// A number as the dumps print it (six decimals at most, no trailing zeros).
std::string FormatNumber(double v);
void ClearPreviewLog();
// A text sent for execution while an input request waits becomes the next
// input there (a keyword; a line feed ends it).
void TypeIntoWaitingInput(const std::u16string& text);

}  // namespace zrxhost
