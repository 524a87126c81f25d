// The C++ reader of the component table: quoted fields, and every row of the committed table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mixtures.h"

TEST(ComponentTable, QuotedFieldsKeepTheirCommasAndQuotes) {
    EXPECT_EQ(csv_fields("\"1,2-dichloroethane\",561.6,,x"),
              (std::vector<std::string>{"1,2-dichloroethane", "561.6", "", "x"}));
    EXPECT_EQ(csv_fields("\"1,1'-biphenyl\",\"say \"\"a\"\"\""),
              (std::vector<std::string>{"1,1'-biphenyl", "say \"a\""}));
    EXPECT_THROW(csv_fields("\"open,1"), std::runtime_error);
}

TEST(ComponentTable, NamesWithCommasAndTheNaturalGasAreRead) {
    // Boiling below the critical point: the row's numbers landed in their own columns.
    const Component dichloroethane = component_named("1,2-dichloroethane");
    EXPECT_LT(dichloroethane.Tb, dichloroethane.Tc);
    EXPECT_GT(component_table().by_name.size(), 250u);
    EXPECT_EQ(natural_gas_components().size(), 20u);
}
