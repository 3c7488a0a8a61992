// What the ladder image's script takes from the analog board's object on the 285/545 line, whose
// boards have no analog channels: the start of the channels that nothing follows, and the EEPROM
// address through which the generated calibration reads and writes.
extern "C" {
unsigned int AnaEEPAddr = 0;
void Initanalog() {}
}
