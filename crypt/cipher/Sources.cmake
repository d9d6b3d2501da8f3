# Sources of the cipher piece, relative to crypt/.
set(CIPHER_SOURCES)
