/* Immediate inputs and outputs of the 760 line. Its panels have no terminals of their own, so
   there is nothing to read or drive at once: the scan's copies of the coils are all there is. */

void ImmediateOutputs(unsigned char ByteIndex, unsigned char BitIndex) {
  (void)ByteIndex;
  (void)BitIndex;
}

void ImmediateInputs(unsigned char ByteIndex, unsigned char BitIndex) {
  (void)ByteIndex;
  (void)BitIndex;
}
