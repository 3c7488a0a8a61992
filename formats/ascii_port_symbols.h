// The variables through which the generated ASCII communication source hands each port's settings
// to the firmware's universal serial driver. The firmware defines them and the generated source
// declares them, both from this one list.
#pragma once

/// Applies `X(type, prefix, suffix, dimension)` to every variable of a port; a variable's name is
/// the prefix, the port's number and the suffix: `Drv` `1` `Del1S`.
#define ORVEK_ASCII_PORT_VARIABLES(X)                           \
  X(unsigned char, ByteFormat, , )                              \
  X(unsigned short, Response_Time, , )                          \
  X(unsigned short, Response_Bit, , )                           \
  X(unsigned short, Value_Response_Bit, , )                     \
  X(unsigned short, Interframe_Delay, , )                       \
  X(unsigned short, Value_Interframe_Delay, , )                 \
  X(unsigned short, Retry_Count, , )                            \
  X(unsigned short, Value_Retry_Count, , )                      \
  X(unsigned short, TimeOut, , )                                \
  X(unsigned char, TXIntDataFlag, , )                           \
  X(unsigned char, TXDataTypeFlag, , )                          \
  X(unsigned char, RXIntDataFlag, , )                           \
  X(unsigned short, TxStartAdd, , )                             \
  X(unsigned short, TxNoBytes, , )                              \
  X(unsigned short, TXD_NoOfSTXBytes, , )                       \
  X(unsigned short, TXD_NoOfETXBytes, , )                       \
  X(unsigned short, TXD_CRCSelection, , )                       \
  X(unsigned short, TXD_NoOfCRCBytes, , )                       \
  X(unsigned short, Slient_STX_Time, , )                        \
  X(unsigned short, Value_Slient_STX_Time, , )                  \
  X(unsigned short, Slient_ETX_Time, , )                        \
  X(unsigned short, Value_Slient_ETX_Time, , )                  \
  X(unsigned short, Checksum_Error_Bit, , )                     \
  X(unsigned short, ST_TX_Bit_Enable_, , )                      \
  X(unsigned char, TX_Complt_Bit_Enable_, , )                   \
  X(unsigned short, TxOutputBit, , )                            \
  X(unsigned char, TXD_STX_ARRAY, , [10])                       \
  X(unsigned char, TXD_ETX_ARRAY, , [10])                       \
  X(unsigned char, RXD_STX_ARRAY, , [10])                       \
  X(unsigned char, RXD_ETX_ARRAY, , [10])                       \
  X(unsigned short, ASA_Byte_RXD, , )                           \
  X(unsigned short, RXD_NoOfSTXBytes, , )                       \
  X(unsigned short, RXD_ON_bit, , )                             \
  X(unsigned short, RxEnableBit, , )                            \
  X(unsigned short, RXD_After_break, , )                        \
  X(unsigned short, Value_RXD_After_break, , )                  \
  X(unsigned short, RXD_No_Bytes, , )                           \
  X(unsigned short, RxNoBytes, , )                              \
  X(unsigned short, RxStartAdd, , )                             \
  X(unsigned short, RXD_NoOfETXBytes, , )                       \
  X(unsigned short, RXD_ETX_F, , )                              \
  X(unsigned short, RXD_CRCSelection, , )                       \
  X(unsigned short, RXD_NoOfCRCBytes, , )                       \
  X(unsigned short, RXD_COMTD_BIT, , )                          \
  X(unsigned short, RxOutputBit, , )                            \
  X(unsigned short, EXEC_PLC_ASCII, , )                         \
  X(unsigned short, Retry_Flag, , )                             \
  X(unsigned char, RetryCount, , )                              \
  X(unsigned char, TXIntDataBuff, , [10])                       \
  X(unsigned int, IntSendCnt, , )                               \
  X(unsigned char, AllowTransmit, , )                           \
  X(unsigned short, Drv, Del1S, )                               \
  X(unsigned char, Drv, Timeout, )                              \
  X(unsigned char, Com, Delay, )     /* 1 while a delay runs */ \
  X(unsigned short, Com, Timespan, ) /* In 100 us */            \
  X(unsigned short, Signature, , )                              \
  X(unsigned short, TXD_STX_F, , )                              \
  X(unsigned short, TXD_ETX_F, , )                              \
  X(unsigned short, RXD_STX_F, , )                              \
  X(unsigned short, TXD_Checksum_method, , )                    \
  X(unsigned short, RXD_Checksum_method, , )                    \
  X(unsigned short, STX_TXD_BIT, , )                            \
  X(unsigned short, TXD_COMTD_BIT, , )                          \
  X(unsigned short, Value_RXD_COMPT, , )                        \
  X(unsigned short, Value_Response_Time, , )                    \
  X(unsigned short, TxNoBytesType, , )                          \
  X(unsigned short, RxNoBytesType, , )                          \
  X(unsigned short, TxStartAddType, , )                         \
  X(unsigned short, RxStartAddType, , )

/// The variables that the ports share: `X(type, name)`.
#define ORVEK_ASCII_SHARED_VARIABLES(X) \
  X(unsigned char, Toggle_STX_ETX)      \
  X(unsigned char, Del1S)               \
  X(unsigned char, HiLow)
