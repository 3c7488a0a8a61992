/* The ladder image's own pointers into the shared registers, and the hooks through which a monitor
   could watch every register and coil that ladder code touches. On a panel the hooks do nothing:
   block code built for a panel does not even call them. */

extern unsigned char Data_Reg_Arry[2000];
extern unsigned char InternalCoil[626];
extern unsigned char CounterRegister[712];

unsigned char *DataReg = Data_Reg_Arry;
unsigned char *Coil = InternalCoil;
/* Counter n is the double word at words 2n and 2n + 1. */
unsigned short *Access_Counter = (unsigned short *)CounterRegister;

#define ACCESS_HOOK(name) \
  void name(unsigned int TagAddr) { (void)TagAddr; }

ACCESS_HOOK(WriteInternalCoil)
ACCESS_HOOK(ReadInternalCoil)
ACCESS_HOOK(WriteSystemCoil)
ACCESS_HOOK(ReadSystemCoil)
ACCESS_HOOK(WriteInputCoil)
ACCESS_HOOK(ReadInputCoil)
ACCESS_HOOK(WriteOutputCoil)
ACCESS_HOOK(ReadOutputCoil)
ACCESS_HOOK(WriteDataRegister)
ACCESS_HOOK(ReadDataRegister)
ACCESS_HOOK(WriteSystemRegister)
ACCESS_HOOK(ReadSystemRegister)
ACCESS_HOOK(WriteTimerRegister)
ACCESS_HOOK(ReadTimerRegister)
ACCESS_HOOK(WriteCounterRegister)
ACCESS_HOOK(ReadCounterRegister)
