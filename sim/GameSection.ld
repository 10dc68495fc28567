/* The game's address space, the section .game of sim/GameImage.cpp, at the game's own addresses
   0x00800000 to 0x02000000, placed behind the program's own sections (which stay below it) and
   before the debugging sections of a build with symbols, which then follow it. */
SECTIONS
{
  .game 0x00800000 : { *(.game) }
}
INSERT AFTER .reloc;
