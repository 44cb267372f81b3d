// Gives a constant zero, reading no state and calling nothing else.
int muestra() { return 0; }
