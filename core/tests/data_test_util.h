// Helpers of the parts data tests: packing readable text files into a data
// file with the container's own writer, and a canonical dump of a parts data
// record that golden files are compared with.
#pragma once

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bxrcode/bxrcode.h"
#include "bxrbase/data_records.h"
#include "kr_test_util.h"

namespace datatest {

// LF line ends become CR LF, as the data editor writes section texts; CR LF
// ends are kept.
inline std::string crlf(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

inline std::string read_text(const std::string& path) {
  auto bytes = krtest::read_file(path);
  return std::string(bytes.begin(), bytes.end());
}

// Writes a new container at path (an old file is replaced) holding each
// (section name, text) as a section. The texts are packed with CR LF.
inline bool pack_sections(const std::string& container,
                          const std::vector<std::pair<std::string, std::string>>& sections) {
  std::string source = container + ".src";
  std::remove(container.c_str());
  for (const auto& [name, text] : sections) {
    if (!krtest::write_file(source, crlf(text))) return false;
    if (WriteBxrCpmpressFile(1, source.c_str(), container.c_str(), name.c_str()) != 1) return false;
  }
  std::remove(source.c_str());
  return true;
}

// Packs every .txt file of a folder as the section named by its file name.
inline bool pack_folder(const std::string& folder, const std::string& container) {
  std::vector<std::pair<std::string, std::string>> sections;
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().extension() == ".txt") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& p : files) sections.emplace_back(p.stem().string(), read_text(p.string()));
  return !sections.empty() && pack_sections(container, sections);
}

// A plain text data file: the text with LF or CR LF line ends, padded with
// blank lines to the 208 bytes below which a file is neither container nor
// plain text.
inline bool write_plain(const std::string& path, const std::string& text, bool withCr) {
  std::string t = withCr ? crlf(text) : text;
  while (t.size() < 208) t += withCr ? "\r\n" : "\n";
  return krtest::write_file(path, t);
}

inline std::string q(const char* s) { return s ? "\"" + std::string(s) + "\"" : "null"; }

inline void dump_entry(std::ostringstream& o, const QuestionEntry& e) {
  o << "n=" << e.number << " noshow=" << e.noShow << " raw=" << q(e.rawText)
    << " value=" << q(e.value) << " title=" << q(e.modelTitle) << " desc=" << q(e.description);
}

inline void dump_views(std::ostringstream& o, const ViewList& v) {
  o << "current=" << v.currentView << " flags=";
  for (int f : v.viewFlags) o << f;
  o << " digits=" << q(v.viewDigits);
}

// Canonical dump of variables, question data, rows and cells.
inline std::string dump(const bxrdata& d) {
  std::ostringstream o;
  o << "loaded=" << d.loaded << " highest=" << d.highestPartsID << " vars=" << d.varCount
    << " rows=" << d.rowCount << " currentRow=" << d.currentRow << "\n";
  o << "template=" << q(d.modelTemplate) << "\n";
  o << "views ";
  dump_views(o, d.defaultViews);
  o << "\n";
  for (int i = 0; d.vars && i < d.varCount; ++i) {
    const VarData& v = d.vars[i];
    o << "var " << i << " id=" << v.id << " type=" << v.type << " mode=" << v.mode
      << " visible=" << v.visible << " op=" << v.opShowIndex << " refer=" << v.referStatus << ","
      << v.referPartsID << "," << v.referVarID << "," << v.referListMode << "\n";
    o << "  name=" << q(v.name) << " title=" << q(v.title) << " unit=" << q(v.unitFormat)
      << " reserved=" << q(v.reservedText) << " prefix=" << q(v.prefix)
      << " suffix=" << q(v.suffix) << " calc=" << q(v.calcFunc)
      << " attention=" << q(v.attentionMsg) << "\n";
    const QuestionData& qd = v.question;
    o << "  question noreset=" << qd.noResetStatus << " count=" << qd.entryCount
      << " step=" << qd.unitStepMode << " steptext=" << q(qd.stepText) << " raw=" << q(qd.rawText)
      << " min=" << q(qd.minOperator) << q(qd.minExpr) << " max=" << q(qd.maxOperator)
      << q(qd.maxExpr) << "\n";
    o << "  answer ";
    dump_entry(o, qd.current);
    o << "\n";
    for (int k = 0; qd.entries && k < qd.entryCount; ++k) {
      o << "  entry " << k << " ";
      dump_entry(o, qd.entries[k]);
      o << "\n";
    }
  }
  for (int r = 0; d.rows && r < d.rowCount; ++r) {
    const PartsRow& row = d.rows[r];
    o << "row " << r << " name=" << q(row.partsName) << " id=" << row.attr.partsID
      << " invisible=" << row.attr.invisible << " section=" << q(row.attr.sectionName)
      << " section3d=" << q(row.attr.section3DName) << " third=" << q(row.attr.thirdField)
      << " views ";
    dump_views(o, row.attr.views);
    o << "\n";
    for (int c = 0; row.cells && c < d.varCount; ++c) {
      const OriginalData& cell = row.cells[c];
      o << "  cell " << c << " refer=" << cell.referDataID << " ";
      dump_entry(o, cell.value);
      o << "\n";
      for (int k = 0; cell.custom && k < cell.customCount; ++k) {
        o << "    choice " << k << " ";
        dump_entry(o, cell.custom[k]);
        o << "\n";
      }
    }
  }
  return o.str();
}

inline std::string sample_dir() {
  return krtest::data_path(KR_TEST_SOURCE_DIR "/../samples", "iso4017_hexbolt");
}

inline std::string fixture(const std::string& name) {
  return krtest::data_path(KR_TEST_SOURCE_DIR "/tests/data", name);
}

}  // namespace datatest
