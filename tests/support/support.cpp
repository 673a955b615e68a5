// Placeholder so the support library has a source until the sample-site environment lands.
