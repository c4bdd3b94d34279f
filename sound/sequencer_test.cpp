// Tests; being written.
