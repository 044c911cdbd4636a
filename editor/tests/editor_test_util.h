// Helpers of the editor's tests (the core's test helpers for texts and
// containers besides): the core reading a parts data text back, a save host that records what a save asked of it, and the
// folder of saved data files that the container's Python reader checks.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <direct.h>
#else
#include <sys/stat.h>
#endif

#include "bxrcode/bxrcode.h"
#include "bxrbase/data_records.h"
#include "data_test_util.h"
#include "kr_port.h"
#include "kr_test_util.h"
#include "save_host.h"

namespace edtest {

using datatest::crlf;

inline std::string slurp(const std::string& path) { return datatest::read_text(path); }
inline void spit(const std::string& path, const std::string& text) { krtest::write_file(path, text); }

// A container holding the text as its only section (plain text files
// shorter than a container header are not read as text).
inline std::string in_container(const std::string& file, const std::string& text,
                                const char* section) {
  datatest::pack_sections(file, {{section, text}});
  return file;
}

// A path for the files of this process's build (a Windows path under Wine).
inline std::string build_path(const std::string& relative) {
  const char* build = std::getenv("KR_BUILD_DIR");
  std::string folder = build && *build ? build : ".";
#if defined(_WIN32)
  if (!folder.empty() && folder[0] == '/') folder = "Z:" + folder;
#endif
  return folder + "/" + relative;
}

// A parts data record read by the core from a file, released at the end.
class ReadBack {
 public:
  ReadBack(const std::string& path, const char* section = "BXRDATA") {
    bxrdata_ini(&data_);
    bxrdataread(&data_, path.c_str(), section);
  }
  ~ReadBack() { bxrdata_free(&data_); }
  ReadBack(const ReadBack&) = delete;
  ReadBack& operator=(const ReadBack&) = delete;
  bxrdata* operator->() { return &data_; }
  bxrdata* get() { return &data_; }

 private:
  bxrdata data_;
};

// Records what a save asks of the application; the online answers are set
// by the test.
class FakeHost : public kredit::SaveHost {
 public:
  struct Store {
    std::string dataFile, section, upload, title;
    int fileID, check;
    std::string text;  // the uploaded file's text
  };
  bool online = false;
  bool uploadOK = true;
  int storeAnswer = 1;
  int selected = 0;
  std::string user = "alice";
  std::string temp;                     // temp folder with trailing separator
  std::string fetched;                  // file handed out by FetchSection ("" fails)
  std::vector<std::string> uploads;     // upload names
  std::vector<Store> stores;
  std::vector<std::string> tempFailures;
  std::vector<std::string> folders;
  int waits = 0, unlocks = 0, depth = 0;
  std::map<std::string, std::string> uploaded;  // upload name -> text

  bool Online() override { return online; }
  std::string UserID() override { return user; }
  std::string TempFolder() override { return temp; }
  int SelectedCatalogID() override { return selected; }
  bool FileExists(const std::string& path) override { return kr_file_exists(path.c_str()); }
  void MakeFolderOf(const std::string& path) override { folders.push_back(path); }
  bool Upload(const std::string& name, const std::string& path) override {
    uploads.push_back(name);
    if (uploadOK) uploaded[name] = slurp(path);
    return uploadOK;
  }
  int StoreSection(const std::string& data_file, const std::string& section,
                   const std::string& upload, const std::string& title, int file_id,
                   int check) override {
    stores.push_back({data_file, section, upload, title, file_id, check, uploaded[upload]});
    return storeAnswer;
  }
  bool FetchSection(const std::string&, const std::string&, std::string* local) override {
    *local = fetched;
    return !fetched.empty();
  }
  void UnlockBrowser() override { ++unlocks; }
  void TempFileFailed(const std::string& path) override { tempFailures.push_back(path); }
  void BeginWait() override {
    ++waits;
    ++depth;
  }
  void EndWait() override { --depth; }
};

// The saved data files that the container's Python reader checks after the
// tests: each is copied into the build's editor-files folder with the header
// fields and section texts expected of it.
class CheckedFiles {
 public:
  struct Section {
    std::string name;
    std::string text;
  };
  // Copies the container and records what it must hold.
  static void Add(const std::string& container, int id, int update_id, const std::string& title,
                  const std::vector<Section>& sections) {
    Folder();
    const std::string name = "file" + std::to_string(++Count()) + ".dat";
    spit(Folder() + name, slurp(container));
    std::string line = "container\t" + name + "\t" + std::to_string(id) + "\t" +
                       std::to_string(update_id) + "\t" +
                       std::to_string(bxrGetComPressFileAttr(container.c_str())) + "\t" +
                       std::to_string(bxrGetComPressFileVerNo(container.c_str())) + "\t" +
                       (title.empty() ? "-" : krtest::hex(title)) + "\n";
    for (size_t k = 0; k < sections.size(); ++k) {
      const std::string text_name = name + "." + std::to_string(k) + ".txt";
      spit(Folder() + text_name, sections[k].text);
      line += "section\t" + sections[k].name + "\t" + text_name + "\n";
    }
    std::ofstream(Folder() + "manifest.txt", std::ios::binary | std::ios::app) << line;
  }

 private:
  static int& Count() {
    static int n = 0;
    return n;
  }
  // The folder, emptied of an earlier run's manifest at first use.
  static const std::string& Folder() {
    static const std::string folder = [] {
      const std::string f = build_path("editor-files/");
#if defined(_WIN32)
      _mkdir(f.c_str());
#else
      mkdir(f.c_str(), 0755);
#endif
      spit(f + "manifest.txt", "");
      return f;
    }();
    return folder;
  }
};

}  // namespace edtest
