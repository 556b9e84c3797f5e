/*
 * Declares the JSON codec of Person; PersonJson.cpp holds the bodies.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/people/Person.hpp"

DOVEDE_JSON_CODEC(dovede::Person);
