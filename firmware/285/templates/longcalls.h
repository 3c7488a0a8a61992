/* The attributes of code that the firmware reaches across its address space: routines that run
   from internal RAM, and calls from there back into the flash. */
#ifndef LONGCALLS_H
#define LONGCALLS_H

#define CODE_IN_IWRAM __attribute__((section(".iwram"), long_call))
#define LONG_CALL __attribute__((long_call))

#endif
