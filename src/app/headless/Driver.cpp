// The headless driver: reads a script and plays the game with no window.
