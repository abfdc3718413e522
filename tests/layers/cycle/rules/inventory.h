/*
 * Declares useItem(), which takes no arguments and returns nothing.
 */
#pragma once
void useItem();
