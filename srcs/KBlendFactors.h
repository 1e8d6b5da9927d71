// SPDX-License-Identifier: MIT
// The numbers a draw record carries for its blending and its picture's addressing: the engine has always
// stored OpenGL's own values, and keeps them without needing OpenGL's header to name them.
#pragma once

#include <cstdint>

// Blend factor pairs: source alpha with one minus source alpha is "over"; source alpha with destination
// alpha, which reads as 1 on a frame without alpha, is additive.
constexpr uint16_t kBlendSourceAlpha = 0x0302;
constexpr uint16_t kBlendOneMinusSourceAlpha = 0x0303;
constexpr uint16_t kBlendDestinationAlpha = 0x0304;

// A picture addressed in fractions of its power-of-two size, and one addressed in texels.
constexpr uint32_t kPictureNormalised = 0x0DE1;
constexpr uint32_t kPictureRectangle = 0x84F5;
