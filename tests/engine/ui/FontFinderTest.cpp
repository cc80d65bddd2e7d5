#include <gtest/gtest.h>

#include "engine/ui/imgui/FontFinder.h"

namespace Velmor::Testing {
namespace {

// fonts-dejavu-core is one of the packages the game installs, so both faces
// are found, and the bold request does not settle for the regular face.
TEST(FontFinderTest, FindsTheRegularAndTheBoldFaceOfTheSystemFont) {
    const auto regular = FontFinder::Find(false);
    const auto bold = FontFinder::Find(true);
    ASSERT_TRUE(regular && bold) << "is fonts-dejavu-core installed?";
    EXPECT_TRUE(FontFinder::LooksLikeTrueType(*regular)) << *regular;
    EXPECT_EQ(regular->filename(), "DejaVuSans.ttf");
    EXPECT_EQ(bold->filename(), "DejaVuSans-Bold.ttf");
    EXPECT_FALSE(FontFinder::LooksLikeTrueType("/etc/hostname"));
}

}  // namespace
}  // namespace Velmor::Testing
