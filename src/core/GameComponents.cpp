// Registers every component type of the game by name, so that scene and template data can attach
// them.
