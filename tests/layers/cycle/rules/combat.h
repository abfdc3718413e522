/*
 * Declares attack(), which takes no arguments and returns nothing.
 */
#pragma once
void attack();
