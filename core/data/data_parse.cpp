// Parsing of the structured texts inside the parts data: choices and values,
// question texts and view digits.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bxrdata_internal.h"
#include "bxrsettings.h"
#include "bxrstr.h"
#include "data_text.h"
#include "kr_port.h"

namespace bxrtext {

const char* find_char(const char* text, char c) {
  for (const char* p = text; *p;) {
    // A double-byte pair is stepped over whole, so its trail byte is never taken for c.
    if (bxr::is_dbcs_at(p)) {
      p += 2;
      continue;
    }
    if (*p == c) return p;
    ++p;
  }
  return nullptr;
}

int count_char(const char* text, char c) {
  int n = 0;
  // Resumes just past each match, so "a;b;" counts 2.
  for (const char* p = text; (p = find_char(p, c)) != nullptr; ++p) ++n;
  return n;
}

std::string field(const char* text, char sep, int n) {
  // Copies one field of the text split at sep; the callers use 1 for the first field.
  return std::string(field_of(text, sep, n, [](unsigned char c) { return kr_is_lead_byte(c); }));
}

bool FieldCursor::next(std::string* out) {
  // Gives the text up to the next separator and moves past it. The last field ends the cursor,
  // after which next gives empty text and false. "a;" gives "a", then "", then false.
  if (!p_) {
    out->clear();
    return false;
  }
  const char* e = find_char(p_, sep_);
  if (e) {
    out->assign(p_, static_cast<size_t>(e - p_));
    p_ = e + 1;
  } else {
    out->assign(p_);
    p_ = nullptr;
  }
  return true;
}

char* new_text(const std::string& s) { return bxr::new_text(s.c_str(), s.size()); }

}  // namespace bxrtext

using bxrtext::find_char;
using bxrtext::new_text;

// The entry text reads value|title|mark'description'. For example, "10|Ten|!!'big'" gives value
// "10", title "Ten", noShow 1 and description "big".
void bxrParseQuestionEntry(QuestionEntry* entry, const char* text, int number) {
  if (!entry) return;
  if (!text) text = "";
  entry->number = number;
  entry->rawText = bxrsetstr(nullptr, text);
  // Description: between the first and the second apostrophe.
  const char* a1 = find_char(text, '\'');
  std::string before = a1 ? std::string(text, static_cast<size_t>(a1 - text)) : std::string(text);
  std::string description;
  if (a1) {
    const char* a2 = find_char(a1 + 1, '\'');
    description = a2 ? std::string(a1 + 1, static_cast<size_t>(a2 - a1 - 1)) : std::string(a1 + 1);
  }
  // Text that starts with an apostrophe leaves nothing before it, so the whole text is split
  // instead.
  if (bxrIsStrNullSpace(before.c_str())) before = text;
  std::string value = bxrtext::field(before.c_str(), '|', 1);
  std::string title = bxrtext::field(before.c_str(), '|', 2);
  std::string mark = bxrtext::field(before.c_str(), '|', 3);
  // An empty first field falls back to all of the text before the apostrophe.
  if (bxrIsStrNullSpace(value.c_str())) value = before;
  entry->value = new_text(value);
  entry->modelTitle = new_text(title);
  entry->description = new_text(description);
  entry->noShow = mark.compare(0, 2, "!!") == 0 ? 1 : 0;
}

void bxrParseViewList(ViewList* views, const char* digits) {
  if (!views) return;
  if (!digits) digits = "";
  std::memset(views, 0, sizeof *views);
  // At most 12 bytes of digits are kept. Each digit '0'..'7' raises its view flag, and other
  // characters are ignored.
  bxr_strncpy(views->viewDigits, digits, 12);
  for (const char* p = views->viewDigits; *p; ++p)
    if (*p >= '0' && *p <= '7') views->viewFlags[*p - '0'] = 1;
  // The current view is the system view if the list flags it, else the first digit, else -1. For
  // example, "25" with system view 5 gives 5, and with system view 3 gives 2.
  int sys = bxrSysCurrentDrawView(1, 0);
  if (sys >= 0 && sys <= 7 && views->viewFlags[sys])
    views->currentView = sys;
  else if (views->viewDigits[0])
    views->currentView = views->viewDigits[0] - '0';
  else
    views->currentView = -1;
}

namespace {

// Splits the limits field of a numeric variable: [>|>=]min,[<|<=]max.
void parse_limits(QuestionData* q, const std::string& limits) {
  std::string min = bxrtext::field(limits.c_str(), ',', 1);
  std::string max;
  // max is the rest after the first comma. ">0,<=100" gives min "0" with minOperator ">" and max
  // "100" with no maxOperator; ">=" and "<=" leave the operator unset.
  if (find_char(limits.c_str(), ',')) max = limits.substr(min.size() + 1);
  if (min.compare(0, 2, ">=") == 0) {
    min.erase(0, 2);
  } else if (min.compare(0, 1, ">") == 0) {
    min.erase(0, 1);
    q->minOperator = bxrsetstr(nullptr, ">");
  }
  if (max.compare(0, 2, "<=") == 0) {
    max.erase(0, 2);
  } else if (max.compare(0, 1, "<") == 0) {
    max.erase(0, 1);
    q->maxOperator = bxrsetstr(nullptr, "<");
  }
  q->minExpr = new_text(min);
  q->maxExpr = new_text(max);
}

}  // namespace

void bxrParseQuestionText(VarData* var, const char* text, const char* numbers) {
  if (!var || !text) return;
  QuestionData* q = &var->question;
  // Entries are counted by ';', so each one must end with one; custom_line appends a final ';' for
  // that reason.
  int count = bxrtext::count_char(text, ';');
  q->rawText = bxrsetstr(nullptr, text);
  q->entryCount = count;
  bxrtext::FieldCursor fields(text, ';');
  bxrtext::FieldCursor nums(numbers ? numbers : "", ';');
  std::string f, n;
  // For types 1 and 2, each field is an entry, numbered from the parallel number list.
  if (var->type == 1 || var->type == 2) {
    q->entries = bxrQuestionEntry_NewArray(count);
    for (int i = 0; i < count && q->entries; ++i) {
      fields.next(&f);
      nums.next(&n);
      bxrParseQuestionEntry(&q->entries[i], f.c_str(), bxrtext::parse_int(n.c_str()));
    }
  } else if (var->type == 0) {
    fields.next(&f);
    parse_limits(q, f);
    q->entryCount = count > 0 ? count - 1 : 0;
    q->entries = bxrQuestionEntry_NewArray(q->entryCount);
    // In unit-step mode only the step text is read, and the entries stay zeroed.
    if (q->unitStepMode) {
      fields.next(&f);
      q->stepText = new_text(f);
    } else {
      // Skips the number that lines up with the limits field.
      nums.next(&n);
      for (int i = 0; i < q->entryCount && q->entries; ++i) {
        fields.next(&f);
        nums.next(&n);
        bxrParseQuestionEntry(&q->entries[i], f.c_str(), bxrtext::parse_int(n.c_str()));
      }
    }
  }
}
