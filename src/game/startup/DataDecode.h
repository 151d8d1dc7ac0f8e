#pragma once

#include <cstdint>
#include <string>

// Decoder of packed pictures: a file that ends with the 12 bytes "dataencrypto" holds its
// bytes XORed with the key's low byte; the trailer is dropped and the bytes restored. Anything
// else, files shorter than the trailer included, is left as it is. Touches nothing but its
// arguments, so the texture loader thread may call it too.
void zok_DataDecodeFun(const std::string& path, unsigned char* bytes, uint32_t& count, int key);
