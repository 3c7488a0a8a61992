// A plug-in is a shared library that shows the configuration program only its named entry points;
// everything else, the helpers it links included, stays inside it.
#pragma once

#define ORVEK_PLUGIN_EXPORT [[gnu::visibility("default")]]
