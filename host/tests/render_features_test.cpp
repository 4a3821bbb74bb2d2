// Which WebKit features the host sets for the machine it runs on.
#include <gtest/gtest.h>

#include "platform/render_features.h"

namespace lumora {
namespace {

struct FeatureCase {
    const char* name;
    bool hasGpu;
    const char* overrides;
    std::vector<FeatureChoice> want;
};

class RenderFeatures : public ::testing::TestWithParam<FeatureCase> {};

// Compares whole lists, so an extra choice or a different order fails too.
TEST_P(RenderFeatures, ChoosesForTheMachineThenTakesOverrides) {
    const auto& c = GetParam();
    EXPECT_EQ(renderFeatureChoices(c.hasGpu, c.overrides), c.want);
}

// The one choice made without a GPU when nothing overrides it.
const FeatureChoice kDamage{"UseDamagingInformationForCompositing", true};

// An override changes an existing entry in place of adding a second: "A=1,A=0" leaves one A, off.
// In the malformed case a missing name, a missing "=" and values other than 0 or 1 are dropped, as
// is the empty item; only "E=1" survives, and it comes after the host's own choice.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderFeatures,
    ::testing::Values(
        FeatureCase{"gpu_leaves_webkit_alone", true, "", {}},
        FeatureCase{"software_composites_damage_only", false, "", {kDamage}},
        FeatureCase{"override_replaces_the_choice", false, "UseDamagingInformationForCompositing=0",
                    {{"UseDamagingInformationForCompositing", false}}},
        FeatureCase{"override_adds_on_a_gpu", true, "AcceleratedDrawing=0", {{"AcceleratedDrawing", false}}},
        FeatureCase{"later_override_wins", true, "A=1,A=0", {{"A", false}}},
        FeatureCase{"malformed_items_are_ignored", false, "=1,NoValue,B=yes,C=,D=2,,E=1",
                    {kDamage, {"E", true}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lumora
