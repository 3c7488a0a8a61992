// The coil object of the shared block: the block is one object, so it holds nothing itself.
