#pragma once

// Exact comparisons of floats, glm vectors and matrices and float arrays
// whose failures show every digit that tells two floats apart (gtest shows
// six, so -6.6666665 and -6.666667 both read -6.66667), and name the
// component that differs rather than print the whole as bytes.
#include <cstddef>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#define EXPECT_EXACT_EQ(a, b) EXPECT_PRED_FORMAT2(ExactlyEqual, a, b)
// a <= b, both shown in full.
#define EXPECT_FLOAT_AT_MOST(a, b) EXPECT_PRED_FORMAT2(FloatAtMost, a, b)

inline std::string FloatText(float f)
{
	std::ostringstream s;
	s << std::setprecision(std::numeric_limits<float>::max_digits10) << f;
	return s.str();
}

inline ::testing::AssertionResult ExactlyEqual(const char* sA, const char* sB, float a, float b)
{
	if (a == b)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "Expected exact equality of these values:\n  " << sA << "\n    Which is: "
		<< FloatText(a) << "\n  " << sB << "\n    Which is: " << FloatText(b);
}

inline ::testing::AssertionResult FloatAtMost(const char* sA, const char* sB, float a, float b)
{
	if (a <= b)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "Expected " << sA << " <= " << sB << ", actual: " << FloatText(a) << " vs "
		<< FloatText(b);
}

namespace exact_floats {

// Component i's name: x, y, z, w of a vector; [column][row] of a matrix of
// that many rows; [i] of an array.
inline std::string ComponentName(size_t i, int iRows)
{
	if (iRows == 0)
		return std::string(1, "xyzw"[i]);
	if (iRows < 0)
		return "[" + std::to_string(i) + "]";
	return "[" + std::to_string(i / iRows) + "][" + std::to_string(i % iRows) + "]";
}

inline std::string Components(const std::vector<float>& v)
{
	std::string s = "(";
	for (size_t i = 0; i < v.size(); i++)
		s += (i ? ", " : "") + FloatText(v[i]);
	return s + ")";
}

inline ::testing::AssertionResult Compare(const char* sA, const char* sB, const std::vector<float>& a,
	const std::vector<float>& b, int iRows)
{
	std::string sDiffer;
	for (size_t i = 0; i < a.size() && i < b.size(); i++)
		if (a[i] != b[i])
			sDiffer += (sDiffer.empty() ? "" : ", ") + ComponentName(i, iRows) + " (" + FloatText(a[i]) + " against " +
				FloatText(b[i]) + ")";
	if (sDiffer.empty() && a.size() == b.size())
		return ::testing::AssertionSuccess();
	::testing::AssertionResult r = ::testing::AssertionFailure();
	r << "Expected exact equality of these values:\n  " << sA << "\n    Which is: " << Components(a) << "\n  " << sB
		<< "\n    Which is: " << Components(b) << "\n";
	if (a.size() != b.size())
		r << a.size() << " against " << b.size() << " values";
	else
		r << "differing in " << sDiffer;
	return r;
}

} // namespace exact_floats

template <glm::length_t L, glm::qualifier Q>
::testing::AssertionResult ExactlyEqual(const char* sA, const char* sB, const glm::vec<L, float, Q>& a,
	const glm::vec<L, float, Q>& b)
{
	return exact_floats::Compare(sA, sB, std::vector<float>(&a[0], &a[0] + L), std::vector<float>(&b[0], &b[0] + L), 0);
}

template <glm::length_t C, glm::length_t R, glm::qualifier Q>
::testing::AssertionResult ExactlyEqual(const char* sA, const char* sB, const glm::mat<C, R, float, Q>& a,
	const glm::mat<C, R, float, Q>& b)
{
	return exact_floats::Compare(sA, sB, std::vector<float>(&a[0][0], &a[0][0] + C * R),
		std::vector<float>(&b[0][0], &b[0][0] + C * R), R);
}

inline ::testing::AssertionResult ExactlyEqual(const char* sA, const char* sB, const std::vector<float>& a,
	const std::vector<float>& b)
{
	return exact_floats::Compare(sA, sB, a, b, -1);
}
