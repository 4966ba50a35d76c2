// The story's calendar date from the variable "日付" (month x 100 + day), for the date card and
// the parameter screen. The calendar has 1 August on a Sunday and 1 September on a Wednesday.
#pragma once

#include <cstdint>

class CVariableTable;

struct StoryDate {
    int32_t month = 0;
    int32_t day = 0;
    int32_t weekday = 0;  // 0 Sunday .. 6 Saturday; 0 outside August and September
};

// A value of 0 or below gives all zeros. August day 0 gives weekday -1, which has no name.
StoryDate StoryDateFromValue(int32_t value);
// "日曜日" .. "土曜日"; null for a weekday outside 0..6 (August day 0), so nothing is drawn.
const char* WeekdayName(int32_t weekday);
// From "日付"; a missing variable reads as -1, so as no date.
StoryDate ReadStoryDate(const CVariableTable& variables);
