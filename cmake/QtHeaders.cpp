// The precompiled Qt headers need a source to belong to.
