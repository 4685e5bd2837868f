// The shipped data/TULVEX.HLP as the program's own reader sees it: a text for every category the
// program hands out, pages that fit the window, cross references that all lead somewhere.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ui/help_file.h"

namespace {

const std::string kShippedFile = std::string(TULVEX_SOURCE_DIR) + "/data/TULVEX.HLP";

// Reads the category the file is positioned at, checking its pages; adds its references.
void CheckCategory(ui::HelpFile& file, std::set<std::string>& references) {
  ui::HelpLine line;
  ui::ShownHelpLine shown;
  int page = 0, rows = 0;
  for (;;) {
    ui::HelpLineKind kind = file.ReadLine(line);
    if (kind == ui::HelpLineKind::kCategoryEnd) break;
    if (kind == ui::HelpLineKind::kPageBreak) {
      EXPECT_GT(rows, 0) << "empty page " << page;
      ASSERT_LT(++page, 100);
      rows = 0;
      continue;
    }
    ASSERT_EQ(line.View().back(), '\n') << "page " << page << ": a line of more than 78 characters";
    ParseHelpMarkup(line.View(), shown);
    EXPECT_LE(shown.length - 1, 62) << "page " << page << ": " << shown.View();
    EXPECT_LE(++rows, 17) << "page " << page;
    for (int i = 0; i < shown.reference_count; ++i) references.emplace(shown.references[i].View());
  }
  EXPECT_GT(page + rows, 0) << "no text";
}

TEST(ShippedHelpFileTest, EveryCategoryFitsTheWindowAndEveryReferenceResolves) {
  auto source = ui::FileByteSource::Open(kShippedFile.c_str());
  if (!source) GTEST_SKIP() << kShippedFile << " is not there yet";
  ui::HelpFile file(*source);
  std::set<std::string> references;
  for (int category = 1; category <= 49; ++category) {
    SCOPED_TRACE("category " + std::to_string(category));
    ASSERT_TRUE(file.FindCategory(category));
    CheckCategory(file, references);
  }
  ASSERT_FALSE(references.empty());
  // The topics reached through references, and the ones reached from them.
  std::set<std::string> checked;
  while (checked.size() < references.size()) {
    std::set<std::string> names = references;
    for (const std::string& name : names) {
      if (!checked.insert(name).second) continue;
      SCOPED_TRACE("reference " + name);
      ASSERT_TRUE(file.FindCategory(name));
      CheckCategory(file, references);
    }
  }
}

}  // namespace
