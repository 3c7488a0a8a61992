// Stands in for the event logger in a build whose logger has no event groups.
extern "C" {
unsigned char EventLoggerDefined = 0;
void RTCErrorCheck() {}
void Log_DATA_EventLogger() {}
}
