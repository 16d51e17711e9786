#include <gtest/gtest.h>

#include <filesystem>

// The test programs run beside the assembled data folder.
TEST(Build, DataFolderIsAssembledBesideThePrograms)
{
    EXPECT_TRUE(std::filesystem::is_directory(VT2_DATA_DIR));
}
