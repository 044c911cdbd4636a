// Readers of the online search reply files. The record form and the catalog
// reply are read record by record from the file; a record whose length
// passes what is left before the marker stops the reading, and a text of
// 1024 bytes or more is stepped over (its record then has no text) so that
// the records behind it are read in step.
#include "parts_search_reply.h"

#include <cstdio>
#include <cstring>

#include "bxrbase/strings.h"
#include "kr_port.h"
#include "core_api.h"

namespace krbrowser {
namespace {

constexpr size_t kMarkerSize = 8;

// A reply file opened for reading up to its marker.
class ReplyFile {
 public:
  ReplyFile() = default;
  ~ReplyFile() { Close(); }
  ReplyFile(const ReplyFile&) = delete;
  ReplyFile& operator=(const ReplyFile&) = delete;

  // Opens the file and checks the marker in its last 8 bytes; the reading
  // then starts at the beginning.
  bool Open(const char* path) {
    if (bxrIsStrNullSpace(path)) return false;
    f_ = kr_fopen(path, "rb");
    if (!f_) return false;
    char tail[kMarkerSize];
    int64_t size = -1;
    if (kr_fseek64(f_, 0, SEEK_END) == 0) size = kr_ftell64(f_);
    if (size < static_cast<int64_t>(kMarkerSize) ||
        kr_fseek64(f_, size - static_cast<int64_t>(kMarkerSize), SEEK_SET) != 0 ||
        !kr_read_bytes(f_, tail, kMarkerSize) ||
        std::memcmp(tail, kSearchReplyMarker, kMarkerSize) != 0 || kr_fseek64(f_, 0, SEEK_SET) != 0) {
      Close();
      return false;
    }
    size_ = size;
    end_ = size - static_cast<int64_t>(kMarkerSize);
    return true;
  }
  void Close() {
    if (f_) std::fclose(f_);
    f_ = nullptr;
  }

  // The first 8 bytes of the file (the marker counts here).
  bool Lead(char* out) {
    if (size_ < static_cast<int64_t>(kMarkerSize) || kr_fseek64(f_, 0, SEEK_SET) != 0 ||
        !kr_read_bytes(f_, out, kMarkerSize))
      return false;
    return Seek(0);
  }
  bool Seek(int64_t at) {
    if (at < 0 || at > end_ || kr_fseek64(f_, at, SEEK_SET) != 0) return false;
    pos_ = at;
    return true;
  }
  int64_t Left() const { return end_ - pos_; }
  bool Int(int32_t* v) {
    if (Left() < 4 || !kr_read_le32(f_, v)) return false;
    pos_ += 4;
    return true;
  }
  // A text of `length` bytes: none for 0 or less, stepped over from 1024
  // bytes on; false when it passes the marker.
  bool Text(int32_t length, std::string* text) {
    text->clear();
    if (length <= 0) return true;
    if (length > Left()) return false;
    if (length >= kSearchTextSize) return Seek(pos_ + length);
    text->resize(static_cast<size_t>(length));
    if (!kr_read_bytes(f_, text->data(), text->size())) return false;
    pos_ += length;
    return true;
  }

 private:
  FILE* f_ = nullptr;
  int64_t size_ = 0, end_ = 0, pos_ = 0;
};

// A text as a 1024-byte field holds it: at most 1023 bytes, never half of a
// double-byte character, up to its first zero byte.
std::string field(const char* text) {
  char buf[kSearchTextSize];
  bxr_strncpy(buf, text ? text : "", sizeof buf);
  return buf;
}


// What the rows of either form share: the pending parts ID and URL, the row
// and cell counters.
class RowBuilder {
 public:
  explicit RowBuilder(PartsSearchReply* out) : out_(out) {}
  void PartsID(const char* text) { id_ = field(text); }
  void Url(const char* text) { url_ = field(text); }
  // The first cell of a row: a row is made only for a non-blank pending
  // parts ID; the cells that follow go to the last row made.
  void First(const std::string& text) {
    cell_ = 1;
    if (IsBlankText(id_)) return;
    const int number = static_cast<int>(out_->rows.size());
    out_->rows.push_back({number, id_, url_, {text}});
    id_.clear();
    url_.clear();
  }
  void Next(const std::string& text) {
    if (!out_->rows.empty()) {
      auto& cells = out_->rows.back().cells;
      if (cells.size() <= cell_) cells.resize(cell_ + 1);
      cells[cell_] = text;
    }
    ++cell_;
  }

 private:
  PartsSearchReply* out_;
  std::string id_, url_;
  size_t cell_ = 1;
};

struct TagState {
  PartsSearchReply* out;
  RowBuilder rows;
  size_t column = 0;
  int divisor = 0;
};

bool starts(const char* tag, const char* name) { return std::strncmp(tag, name, std::strlen(name)) == 0; }

// One element of the tagged form; tags are known by their beginning.
int on_element(const char* tag, const char* text, void* context) {
  auto* s = static_cast<TagState*>(context);
  PartsSearchReply* out = s->out;
  if (starts(tag, "VERNO")) {
    out->verno = bxratoi(text);
  } else if (starts(tag, "SUMCOUNT")) {
    out->sumcount = bxratoi(text);
  } else if (starts(tag, "SEARCHMSG")) {
    if (!bxrIsStrNullSpace(text)) out->messages.push_back(text);
  } else if (starts(tag, "LISTCOLUMCOUNT")) {
    const int n = bxratoi(text);
    if (n >= 1) {
      s->divisor = n;
      s->column = 0;
    }
  } else if (starts(tag, "LISTCOLUMNTITLE")) {
    const size_t at = s->column < out->columns.size() ? s->column : out->columns.size();
    out->columns.insert(out->columns.begin() + static_cast<std::ptrdiff_t>(at), {text, s->divisor});
    ++s->column;
  } else if (starts(tag, "PARTSURLATTR")) {
    s->rows.Url(text);
  } else if (starts(tag, "PARTSID")) {
    s->rows.PartsID(text);
  } else if (starts(tag, "PARTSSUBDATA")) {
    s->rows.Next(text);
  } else if (starts(tag, "PARTSINDEX")) {
    s->rows.First(text);
  }
  return 1;
}

struct Record {
  int32_t type = 0;
  std::string text;
};

// One record: type, a reserved value, the length and the text; false at
// the end or at a record that does not fit before the marker.
bool read_record(ReplyFile& file, Record* r) {
  int32_t reserved = 0, length = 0;
  return file.Int(&r->type) && file.Int(&reserved) && file.Int(&length) && file.Text(length, &r->text);
}

void read_records(ReplyFile& file, PartsSearchReply* out) {
  int32_t n = 0;
  if (!file.Int(&n) || n <= 0) return;
  Record r;
  // Column titles first, while columns are missing.
  while (out->columns.size() < static_cast<size_t>(n) &&
         out->columns.size() < static_cast<size_t>(kMaxRecordColumns)) {
    if (!read_record(file, &r)) return;
    if (r.type == 1 && !r.text.empty()) out->columns.push_back({r.text.c_str(), n});
  }
  RowBuilder rows(out);
  while (read_record(file, &r)) {
    switch (r.type) {
      case 2:
        rows.First(r.text.c_str());
        break;
      case 3:
        rows.Next(r.text.c_str());
        break;
      case 4:
        rows.PartsID(r.text.c_str());
        break;
      case 5:
        rows.Url(r.text.c_str());
        break;
      default:
        break;  // column titles and unknown types
    }
  }
}

}  // namespace

bool ReadPartsSearchReply(const char* path, PartsSearchReply* out) {
  *out = PartsSearchReply();
  ReplyFile file;
  char lead[kMarkerSize];
  if (!file.Open(path) || !file.Lead(lead)) return false;
  if (std::memcmp(lead, kTaggedReplyLead, kMarkerSize) == 0) {
    file.Close();
    out->tagged = true;
    TagState state{out, RowBuilder(out)};
    bxrReadXMLFile(path, on_element, &state);
    return true;
  }
  read_records(file, out);
  return true;
}

bool ReadCatSearchReply(const char* path, std::vector<CatSearchEntry>* out) {
  out->clear();
  ReplyFile file;
  if (!file.Open(path)) return false;
  int32_t lead = 0, length = 0, cat_id = 0;
  if (!file.Int(&lead)) return true;
  std::string title;
  while (file.Int(&length)) {
    if (length <= 0) continue;
    // The title and its catalog ID must both fit before the marker.
    if (length > file.Left() - 4 || !file.Text(length, &title) || !file.Int(&cat_id)) break;
    if (length < kSearchTextSize) out->push_back({title.c_str(), cat_id});
  }
  return true;
}

}  // namespace krbrowser
