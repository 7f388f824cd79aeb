#include "app/build_driver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/checksum.h"
#include "support/memory_file_store.h"

namespace scenario {
namespace {

// A platform that keeps its files in memory and records what the driver asks
// of it instead of ending the process.
class RecordingPlatform : public Platform {
 public:
  struct Ended {
    int status;
  };

  std::string start_folder() override { return "/start"; }
  char path_separator() const override { return '/'; }
  FileStore& files() override { return files_; }
  std::unique_ptr<FolderHold> hold_start_folder() override { return std::make_unique<FolderHold>(); }
  void show_waiting_window() override { ++windows_shown; }
  int show_fatal_report(const std::string& message) override {
    reports.push_back(message);
    return 1;
  }
  [[noreturn]] void end_process(int status) override { throw Ended{status}; }

  int windows_shown = 0;
  std::vector<std::string> reports;
  testing::MemoryFileStore files_;
};

TEST(BuildDriver, FatalReportShowsTheNumberAndEndsTheProcess) {
  RecordingPlatform platform;
  try {
    report_fatal_error(platform, "1250");
    FAIL() << "report_fatal_error returned";
  } catch (const RecordingPlatform::Ended& ended) {
    EXPECT_EQ(ended.status, 1);
  }
  EXPECT_EQ(platform.reports, std::vector<std::string>{" Errore n. 1250"});
}

TEST(BuildDriver, WritesTheDocumentsAndCompiledFilesIntoTheStartFolderAndDeletesTheSources) {
  RecordingPlatform platform;
  EXPECT_EQ(run_build(platform), 0);
  EXPECT_EQ(platform.windows_shown, 1);
  EXPECT_TRUE(platform.reports.empty());
  EXPECT_EQ(platform.files_.names(), (std::set<std::string>{
                                         "/start/ValdorenaC_Morlavesa_4721.dat",
                                         "/start/ValdorenaC_Morlavesa_4721.sim",
                                         "/start/ValdorenaC_Morlavesa_4721_note.txt",
                                         "/start/ValdorenaC_Morlavesa_4721_rallentamenti.txt",
                                         "/start/ValdorenaC_Morlavesa_4721_scheda_treno.txt",
                                         "/start/ValdorenaC_Morlavesa_linea.dat",
                                     }));
}

// The crew documents, byte for byte: whatever writes them, the driver's papers stay the same.
TEST(BuildDriver, TheCrewDocumentsAreTheirKnownBytes) {
  RecordingPlatform platform;
  ASSERT_EQ(run_build(platform), 0);
  const struct {
    const char* path;
    size_t size;
    uint64_t checksum;
  } documents[] = {
      {"/start/ValdorenaC_Morlavesa_4721_note.txt", 2482, 0x465f9c8c7881d3f1},
      {"/start/ValdorenaC_Morlavesa_4721_rallentamenti.txt", 3183, 0x6ae8010e89cf990f},
      {"/start/ValdorenaC_Morlavesa_4721_scheda_treno.txt", 2643, 0x0c9d01b95b546bc9},
  };
  for (const auto& d : documents) {
    const std::string& bytes = platform.files_.files.at(d.path);
    EXPECT_EQ(bytes.size(), d.size) << d.path;
    EXPECT_EQ(testing::fnv1a(bytes), d.checksum) << d.path << ": 0x" << std::hex << testing::fnv1a(bytes);
  }
}

// A write that fails stops the run with one report and status 1, whether the
// file system refused it, memory ran out or a rule of ours broke: never a
// crash without a word, and memory running out never passed off as our fault.
TEST(BuildDriver, AWriteThatFailsStopsTheRunSayingWhy) {
  class FailingStore : public testing::MemoryFileStore {
   public:
    explicit FailingStore(void (*fail)(const std::string&)) : fail_(fail) {}
    void replace(const std::string& path, std::string_view) override { fail_(path); }

   private:
    void (*fail_)(const std::string&);
  };
  class FailingPlatform : public RecordingPlatform {
   public:
    explicit FailingPlatform(void (*fail)(const std::string&)) : store_(fail) {}
    FileStore& files() override { return store_; }
    FailingStore store_;
  };
  struct Case {
    void (*fail)(const std::string&);
    const char* report;
  };
  // The line source is written first: it is the one that fails.
  const Case cases[] = {
      {[](const std::string& path) { throw FileError("write", path, "read-only file system"); },
       "cannot write /start/ValdorenaC_Morlavesa_linea.txt: read-only file system"},
      {[](const std::string&) { throw std::bad_alloc(); }, "out of memory"},
      {[](const std::string&) { throw std::logic_error("a broken rule"); }, "internal fault: a broken rule"},
  };
  for (const Case& c : cases) {
    FailingPlatform platform(c.fail);
    EXPECT_EQ(run_build(platform), 1) << c.report;
    EXPECT_EQ(platform.reports, std::vector<std::string>{c.report});
    EXPECT_TRUE(platform.store_.files.empty()) << c.report;
  }
}

}  // namespace
}  // namespace scenario
