/*
 * Splits the packed date by division and remainder, then derives the weekday from the day with an
 * offset for each month.
 */
#include "game/scene/StoryDate.h"

#include "game/script/VariableTable.h"

StoryDate StoryDateFromValue(int32_t value) {
    StoryDate date;
    if (value <= 0) return date;
    date.month = value / 100;
    date.day = value % 100;
    // Value 815 gives 14 % 7 = 0, a Sunday; 901 gives 3 % 7 = 3, a Wednesday.
    if (date.month == 8) date.weekday = (date.day - 1) % 7;
    else if (date.month == 9) date.weekday = (date.day + 2) % 7;
    return date;
}

const char* WeekdayName(int32_t weekday) {
    static const char* const kNames[] = {"日曜日", "月曜日", "火曜日", "水曜日", "木曜日", "金曜日", "土曜日"};
    return weekday >= 0 && weekday < 7 ? kNames[weekday] : nullptr;
}

StoryDate ReadStoryDate(const CVariableTable& variables) { return StoryDateFromValue(variables.Get("日付")); }
