// Placeholder until the level source format is written.
