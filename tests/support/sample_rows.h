#pragma once
// Reads a run's CSV back: the rows after the header are the samples 0, 1,
// ... in order, each number the same double as in the buffers, bit for bit.

#include "model/parameters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace nelin::testing_support {

inline void ExpectRowsAreSamples(const std::vector<std::vector<std::string>>& rows, const SampleBuffers& s)
{
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        const std::vector<std::string>& cells = rows[i + 1];
        ASSERT_EQ(cells.size(), 6u) << "sample " << i;
        EXPECT_EQ(cells[0], std::to_string(i));
        const double expected[] = {s.TimeSamples[i], s.UcSamples[i], s.IcSamples[i], s.UdSamples[i], s.IdSamples[i]};
        for (std::size_t c = 0; c < 5; ++c) {
            const double read = std::strtod(cells[c + 1].c_str(), nullptr);
            EXPECT_EQ(std::memcmp(&read, &expected[c], sizeof read), 0)
                << "sample " << i << " column " << c << ": " << cells[c + 1];
        }
    }
}

} // namespace nelin::testing_support
