# Sources of the cipher piece, relative to crypt/.
set(CIPHER_SOURCES
  cipher/CertificateStore.cpp
  cipher/CipherContext.cpp
  cipher/FileFetch.cpp
  cipher/KeyText.cpp
  cipher/PaymentMessage.cpp
  cipher/PointerPosition.cpp
  cipher/Toolkit.cpp
)
