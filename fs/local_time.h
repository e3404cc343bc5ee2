#ifndef MORVANE_FS_LOCAL_TIME_H_
#define MORVANE_FS_LOCAL_TIME_H_

namespace morvane {

// One reading of the local clock, so a date and a time taken from it always belong together.
struct LocalTime {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;    // 1 to 31
  int hour = 0;   // 0 to 23
  int minute = 0;
  int second = 0;
};

LocalTime CurrentLocalTime();

}  // namespace morvane

#endif  // MORVANE_FS_LOCAL_TIME_H_
